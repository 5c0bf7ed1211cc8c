// Filled in by the event manager's work.
