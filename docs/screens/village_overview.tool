# The sample village as MAP mode sees it: one pixel a cell in each tile's main colour.
map2png DEMO.ZMP TILES.SPR picture.png --overview
