#include "app/UDevExpressToChinese.h"

void InstallChineseTexts() {}
