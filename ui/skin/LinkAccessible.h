#pragma once

class CHyperLink;

// Assistive technology sees a CHyperLink as a link named by its text that can be pressed, not as
// the static text its label base would make it.
namespace skin {

void MakeLinkAccessible(CHyperLink* link);

}  // namespace skin
