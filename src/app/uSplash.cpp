#include "app/uSplash.h"

void ShowSplash() {}
