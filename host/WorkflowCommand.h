#pragma once
#include <cstdio>

#include "HostArgs.h"

class IWorkSpace;
class Y_DorvFertigungsAuftrag;

// dorv workflow: the configured events and tasks, the message templates and the recipients; add,
// remove and raise.
int RunWorkflowCommand(const HostContext& ctx);
// dorv outbox: the messages and e-mails of the outbox; show N one of them whole.
int RunOutboxCommand(const HostContext& ctx);

// Writes the outbox as a table (kind, recipient, subject, references, time, e-mail file).
void PrintOutbox(IWorkSpace& ws, std::FILE* out);
// Raises the event for the order as the component raises it (a worker thread under the progress
// bar); false when the event is not the component's or the run failed.
bool RaiseWorkflowEvent(IWorkSpace& ws, const char* event, Y_DorvFertigungsAuftrag& order);
