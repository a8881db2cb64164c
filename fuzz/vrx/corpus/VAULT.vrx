# room VAULT, made by vcontent from the level's sources
objectbegin VAULT 0 3 0 9
vertex -6 0 -6 uv -8 -0
vertex 6 0 -6 uv -5 -0
vertex 6 4 -6 uv -5 -1
vertex 6 6 -6 uv -5 -1.5
vertex -6 6 -6 uv -8 -1.5
vertex -6 0 6 uv -8 -0
vertex 6 0 6 uv -5 -0
vertex 6 4 6 uv -5 -1
vertex 6 6 6 uv -5 -1.5
vertex -6 6 6 uv -8 -1.5
vertex 6 4 -6 uv -1.5 -1
vertex 6 6 -6 uv -1.5 -1.5
vertex 6 6 6 uv 1.5 -1.5
vertex 6 4 6 uv 1.5 -1
vertex 6 4 2 uv 0.5 -1
vertex 6 4 -2 uv -0.5 -1
vertex 6 0 -6 uv -1.5 -0
vertex 6 4 -6 uv -1.5 -1
vertex 6 4 -2 uv -0.5 -1
vertex 6 0 -2 uv -0.5 -0
vertex 6 0 2 uv 0.5 -0
vertex 6 4 2 uv 0.5 -1
vertex 6 4 6 uv 1.5 -1
vertex 6 0 6 uv 1.5 -0
vertex -6 0 -6 uv -1.5 -0
vertex -6 6 -6 uv -1.5 -1.5
vertex -6 6 6 uv 1.5 -1.5
vertex -6 0 6 uv 1.5 -0
vertex -6 6 -6 uv -8 -1.5
vertex -6 6 6 uv -8 1.5
vertex 6 6 6 uv -5 1.5
vertex 6 6 -6 uv -5 -1.5
vertex -6 0 -6 uv -8 -1.5
vertex -6 0 6 uv -8 1.5
vertex 6 0 6 uv -5 1.5
vertex 6 0 2 uv -5 0.5
vertex 6 0 -2 uv -5 -0.5
vertex 6 0 -6 uv -5 -1.5
surface 0.300000012 0.699999988 0
opacity 1
texture MARBLE
lightsampling FACET
triangle 1 2 3 2
triangle 1 3 4 3
triangle 1 4 5 0
triangle 6 8 7 5
triangle 6 9 8 6
triangle 6 10 9 0
triangle 12 14 13 8
triangle 12 15 14 9
triangle 12 16 15 10
triangle 12 11 16 11
triangle 17 19 18 12
triangle 17 20 19 13
triangle 21 23 22 14
triangle 21 24 23 0
triangle 25 26 27 16
triangle 25 27 28 0
surface 0.300000012 0.699999988 0
opacity 1
texture GOLD
lightsampling FACET
triangle 29 31 30 18
triangle 29 32 31 0
surface 0.300000012 0.699999988 0
opacity 1
texture TILES
lightsampling FACET
triangle 33 34 35 20
triangle 33 35 36 21
triangle 33 36 37 22
triangle 33 37 38 0
plane 0 0 1 -6 0 -6 2 0 0 1 root
plane 0 0 -1 -6 0 6 3 0 0 4
plane -1 0 0 6 6 -6 4 0 0 7
plane 1 0 0 -6 0 -6 5 0 0 15
plane 0 -1 0 -6 6 -6 6 0 0 17
plane 0 1 0 -6 0 -6 0 0 0 19
objectend
clumpbegin
object VAULT
clumpend
modelend
