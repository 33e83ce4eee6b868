#pragma once

#include <exception>
#include <functional>

// The application-wide handler: shows the failure's text in the error box. Never throws.
void HandleException(std::exception_ptr failure);
// Runs one command; a failure ends it at the failing step and reaches HandleException.
// Returns whether the command ran to its end.
bool RunGuarded(const std::function<void()>& command);
