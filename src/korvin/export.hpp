#pragma once

/// Marks what libkorvin.so exports. Everything else is hidden.
#define KORVIN_API __attribute__((visibility("default")))
