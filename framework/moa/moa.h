// All host interface declarations.
#pragma once

#include "framework/moa/moa_director.h"
#include "framework/moa/moa_host.h"
#include "framework/moa/moa_types.h"
#include "framework/moa/moa_values.h"
#include "framework/moa/moa_xtra.h"
