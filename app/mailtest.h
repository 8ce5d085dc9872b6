#pragma once

class QString;

// --mail-test: one message to the [mail] recipients, sent at once (not queued), and what the
// server answered. 0 sent, 1 no usable [mail] settings, 3 not sent.
int mailTest(const QString& root);
