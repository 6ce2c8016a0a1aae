#include "splash.h"

const TCellGrid SplashGrid{};
