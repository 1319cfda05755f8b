Value=trailing cr
