// Linked with every object of one rules library and nothing of the forms: the link fails when a
// rule still calls into a form or a widget.
int main() {
    return 0;
}
