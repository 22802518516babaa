/// @file
/// The embedded host: everything that NH asks of a simulator, for programs that have none.
#pragma once

#include "korvin/array.hpp"
#include "korvin/array_param.hpp"
#include "korvin/block.hpp"
#include "korvin/exception.hpp"
#include "korvin/extension.hpp"
#include "korvin/fixpt.hpp"
#include "korvin/fixpt_factory.hpp"
#include "korvin/fixpt_min_max_log.hpp"
#include "korvin/fixpt_type.hpp"
#include "korvin/range_log.hpp"
