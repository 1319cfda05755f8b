Dup=1
Dup=2



