#pragma once

#include "portal/Actions.h"

namespace portal {

// Pages that the launcher shows in its popups and that call back into it: "/pages/popup" (a
// page popup that closes itself with tovix_close) and "/pages/flash" (plays the movie its query
// names with tovix_playFlash: movie, query, width, height, seconds, all passed on as texts).
HttpAnswer PopupPage();
HttpAnswer FlashPage(const QueryFields& query);

}  // namespace portal
