#pragma once

class Assistant;

// The credit push over every company marked for it. False when a company failed (reported).
bool kredibakiye(Assistant& a);

// The opening of the main window: with the credit column in the company list, one push, then
// tmr_kredibakiye armed from the settings row.
void kredibakiyeOpening(Assistant& a);
// A tick of tmr_kredibakiye: settings row re-read, timer off, one push, timer re-armed.
void kredibakiyeTick(Assistant& a);
// 60 000 ms times the settings row's kredibakiye; 0 minutes (or less, or no such column) leaves
// the timer stopped. Long intervals are held at the longest a timer takes.
void armCreditTimer(Assistant& a);
