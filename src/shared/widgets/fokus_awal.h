// fokus_awal: a page that opens puts the cursor in its first field (the top-left one as the user sees it), so
// typing can start at once; the router asks for it on every page it opens (the sign-in page included).
#pragma once

class QWidget;

namespace fokus_awal {
// The first field of halaman as seen on screen: a visible, enabled, editable text field, text area, drop-down or
// number box that takes focus by Tab; nullptr when the page has none.
QWidget* bidangPertama(QWidget* halaman);
// On the next turn of the event loop, focuses the first field of halaman, unless the page is gone or hidden by
// then, the focus is already inside it, or a dialog or sheet is open.
void pasang(QWidget* halaman);
} // namespace fokus_awal
