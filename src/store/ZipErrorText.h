#pragma once

#include <QString>

// libzip's reason for a failure (a ZIP_ER_* code) as a Chinese sentence for the teacher. When libzip passes on
// a system error (an errno value, not 0), its text is added in brackets.
QString ZipErrorText(int zipCode, int systemError = 0);
