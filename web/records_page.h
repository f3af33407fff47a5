// The records in the browser: kept in the page's storage as the desktop keeps them in files, and
// shown in the panel beside the canvas with a download of each best's replay.
#pragma once

// Reads the records the page kept, and keeps the run's from now on.
void web_records_start();
