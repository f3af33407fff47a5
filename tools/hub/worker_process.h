// A worker of the hub's pool, a process of its own (the game's state is global): it reads jobs
// on standard input and answers each on standard output. Every job runs in a fresh child of
// the worker under the job's limits of processor time and memory (setrlimit), so that a job
// that runs away, crashes or is killed takes nothing else with it: the worker answers that it
// died and waits for the next. A worker dies with the hub.
#pragma once

// What each process calls itself (/proc/PID/comm), for whoever looks after the hub.
constexpr const char* WORKER_PROCESS_NAME = "hub-worker";
constexpr const char* JOB_PROCESS_NAME = "hub-job";

// The worker's loop, in the data folder; returns when the hub closes the pipe.
int worker_main();
