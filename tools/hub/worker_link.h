// What the hub and its workers say to each other through a pipe: messages of JSON text, each
// after its length as four bytes (least significant first).
#pragma once

#include <cstddef>
#include <string>

// The largest message: a stage of 1 MiB with every byte escaped, and room to spare.
constexpr size_t LINK_MESSAGE_MOST = (size_t)16 << 20;

// What a worker says once it runs, before any job.
constexpr const char* WORKER_READY = "ready";

// False when the other end is gone or the message does not fit.
bool send_message(int fd, const std::string& text);
// False at the end of the pipe, or on a length beyond LINK_MESSAGE_MOST.
bool receive_message(int fd, std::string* text);
