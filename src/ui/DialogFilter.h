#pragma once

#include <string>

// Turns a stored filter ("Desc|*.a;*.b|Desc2|*.c") into Qt's form
// ("Desc (*.a *.b);;Desc2 (*.c)"). A description's own "(...)" is replaced, not repeated.
std::string QtFileFilter(const std::string& stored);
