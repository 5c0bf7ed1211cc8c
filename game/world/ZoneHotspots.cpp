// Filled in by the land-view work.
