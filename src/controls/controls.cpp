// Edit controls of the data-entry forms.
