#pragma once

// The entry an installer looks up by name after loading libQuenta.so.
//   kind 0: report an installation (the texts are ignored and may be null);
//   kind 1: report a removal with the uninstaller's types and reason texts (null reads as empty);
//   any other kind: nothing is sent.
// The call blocks until the report is sent or has failed (bounded time) and never reports back.
extern "C" __attribute__((visibility("default"))) void Statistics(int kind, const char* types,
                                                                  const char* reason);
