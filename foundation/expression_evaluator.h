#pragma once
// Evaluator of small arithmetic texts in single precision ("3/4", "2*(3+4)"):
// decimal numbers with ".", + - * /, parentheses and unary signs, spaces
// skipped everywhere. It never reports an error: what it cannot read counts
// as 0 or ends the expression.

#include <string_view>

// Value of the expression at the start of texte. Kept as it always read:
// a missing ")" is tolerated ("2*(3+4" is 14), a number must start with a
// digit (".5" is 0), there is no exponent ("1e5" is 1), spaces inside a
// number are skipped ("1 2" is 12). Nesting deeper than 256 levels gives 0.
float evaluer_expression(std::string_view texte);

// texte by the plain numeric scan as a single; when the scan stops at a bad
// character, the text before it is converted instead (empty gives 0).
float texte_vers_reel_prefixe(std::string_view texte);
