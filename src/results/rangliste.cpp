#include "results/rangliste.h"
