#include "results/bericht.h"
