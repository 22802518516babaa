/*
 * Maps each status constant to a string literal, so the caller has nothing to free; any other
 * number gets a text too, never null.
 */
#include "ipp/ipp.hpp"

const char* ippGetStatusString(IppStatus status) {
  switch (status) {
    case ippStsNoErr: return "The filter succeeded";
    case kIppNoMemory: return "The filter could not get the memory that it needs";
    case kIppNullPointer: return "The filter was given a null pointer";
    case kIppBadSize: return "The filter's kernel or region is empty or too large";
    case kIppBadStep: return "A step of the filter is shorter than a row or not a whole number of samples";
    case kIppUnsupportedMode: return "The filter does not support this data type, channel count, rounding or border";
    default: return "The filter reported an unknown status";
  }
}
