// user32: the part of it that Kelvane uses, declared from the published documentation.
#pragma once

#include "base.h"
