# The sample tile set as a contact sheet, 20 tiles a row, each with its number above it.
spr2png TILES.SPR picture.png --numbers
