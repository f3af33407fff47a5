// The RIFF WAVE reader behind load_wave: finds the "RIFF" form of type "WAVE", takes its first
// chunk as the format whatever it is called, and reads the whole "data" chunk after it.
#pragma once

#include <cstdint>
#include <cstdio>

enum WaveStatus : int {
    WAVE_OK = 0,
    WAVE_NOT_FOUND,  // no RIFF WAVE form, or no chunk inside it
    WAVE_NO_FORMAT,  // fewer than 18 bytes from the start of the first chunk's data
    WAVE_NOT_PCM,    // format tag other than 1
    WAVE_NO_ACCESS,  // the first chunk runs past the end of the file
    WAVE_NO_DATA,    // no "data" chunk inside the form after the first chunk
    WAVE_SHORT_DATA, // the data chunk claims more bytes than the file holds
};

// The first 18 bytes of the format chunk.
struct WaveFormat {
    uint16_t format_tag;
    uint16_t channels;
    uint32_t samples_per_sec;
    uint32_t avg_bytes_per_sec;
    uint16_t block_align;
    uint16_t bits_per_sample;
    uint16_t extra_size; // read, not used
};

struct WaveData {
    WaveFormat format;
    uint8_t* bytes; // malloc'd, size bytes; null when size is 0 or on failure
    uint32_t size;
};

// Reads the file from its start. On WAVE_OK the caller frees data->bytes.
WaveStatus read_wave(FILE* file, WaveData* data);
