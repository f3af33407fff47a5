// What the fuzz targets share: the loaders read files, so each input is written to a scratch
// file first, in a folder of the process's own that goes when it ends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The scratch folder, made on the first call.
const std::string& fuzz_scratch_dir();

// Writes the input to the named file of the scratch folder and gives its path.
std::string fuzz_write_input(const char* name, const uint8_t* data, size_t size);

// The headless display and sound device, opened once for the whole run.
void fuzz_open_devices();
