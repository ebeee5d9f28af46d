#pragma once

namespace velmora::documents {

// Start-up: adds the extra-information window `ekbilgiF`, builds the card's tab "Rapor ve
// Yazdırma" into the card, and adds the handlers of the card's two SGK buttons and of the
// blank forms of the main window's "Evraklar" bar.
void registerDocumentWindows();

} // namespace velmora::documents
