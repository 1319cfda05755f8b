ColorMode=CMYK
Profile=Press Standard
Trapping=On
