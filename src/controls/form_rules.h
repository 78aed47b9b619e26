#pragma once

// The rules every window of the program follows, each in its own file: where the windows go and
// how wide their fields are (layout_rules.h), the keys every form answers alike
// (keyboard_rules.h), and what the clerk typed, never dropped without asking (typed_guard.h).
// install() puts them on the application once; from then on each window gets them when it is
// shown, so a form does nothing to have them.
namespace formrules {

// Puts the rules on the application (the program's start and the test programs call it once).
void install();

} // namespace formrules
