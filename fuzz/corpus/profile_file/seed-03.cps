Name=Caf‚ crŠme
Printer=›
