#include "store/uWinPublic.h"
