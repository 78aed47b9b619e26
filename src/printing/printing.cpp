// Text reports, printing and the banded-report engine.
