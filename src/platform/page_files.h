#pragma once
// In the browser the saved files live in memory and are copied to the browser's persistent
// storage (IndexedDB) by the page; on the desktop the files are on disk and this does nothing.
namespace eng {

// Asks the page to copy the files to persistent storage now (after a durable write).
void persistFiles();

}  // namespace eng
