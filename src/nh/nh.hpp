/// @file
/// The one header that a caller includes.
#pragma once

#include "nh/convcorr/conv_corr_sfun.hpp"
#include "nh/core/memory/size_overflow.hpp"
#include "nh/medianfilter/median_filter_sfun.hpp"
#include "nh/standalone/correlation_stand_alone.hpp"
#include "nh/templatematching/template_matching_sfun.hpp"
