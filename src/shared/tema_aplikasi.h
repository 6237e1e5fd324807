// Installing the theme on the running application in one call, for programs that only need it done (tests,
// benchmarks) and should not be rebuilt when the theme's workings change.
#pragma once

namespace theme {

// Builds the theme with every font weight and installs it on qApp (theme::pasang(*qApp, buildQorTheme())).
void pasangPadaAplikasi();

} // namespace theme
