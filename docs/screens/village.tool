# The whole sample village as map2png draws it, 16 x 16 pixels a cell, with its objects.
map2png DEMO.ZMP TILES.SPR picture.png --objects OBJECTS.SPR
