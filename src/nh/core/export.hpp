#pragma once

/// Marks what libnh exports; everything else in it is hidden.
#define NH_API __attribute__((visibility("default")))
