#pragma once
// A request that the statement waiting now stop waiting: a signal that ends the program
// (SIGTERM while a write waits for another session's lock) or a user who cancels a wait.
// The waiting driver cancels its statement (PQcancel, sqlite3_interrupt), which then fails
// with a message that says so; statements that start later run as usual.
namespace DbInterrupt {
// Safe inside a signal handler: it only counts and writes one byte to a pipe.
void Request();
// Counts the requests; a statement compares it before and during its wait.
int Requests();
// The read end of the pipe that Request writes to, for a wait to poll; -1 when there is none.
int WakeDescriptor();
// Empties the pipe once its bytes have woken a wait.
void Drain();
}  // namespace DbInterrupt
