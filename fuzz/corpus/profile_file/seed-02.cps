  Indented=yes
	Tab=no
NoEquals
=empty key
Empty=
