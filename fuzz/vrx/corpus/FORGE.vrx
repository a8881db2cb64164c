# room FORGE, made by vcontent from the level's sources
objectbegin FORGE 0 2 0 7.07106781
vertex -4 -1 -5 uv 2.5 0.25
vertex 4 -1 -5 uv 4.5 0.25
vertex 4 5 -5 uv 4.5 -1.25
vertex -4 5 -5 uv 2.5 -1.25
vertex -4 -1 5 uv 2.5 0.25
vertex -2 -1 5 uv 3 0.25
vertex -2 0 5 uv 3 -0
vertex -2 3 5 uv 3 -0.75
vertex -2 5 5 uv 3 -1.25
vertex -4 5 5 uv 2.5 -1.25
vertex 2 -1 5 uv 4 0.25
vertex 4 -1 5 uv 4.5 0.25
vertex 4 5 5 uv 4.5 -1.25
vertex 2 5 5 uv 4 -1.25
vertex 2 3 5 uv 4 -0.75
vertex 2 0 5 uv 4 -0
vertex -2 -1 5 uv 3 0.25
vertex 2 -1 5 uv 4 0.25
vertex 2 0 5 uv 4 -0
vertex -2 0 5 uv 3 -0
vertex -2 3 5 uv 3 -0.75
vertex 2 3 5 uv 4 -0.75
vertex 2 5 5 uv 4 -1.25
vertex -2 5 5 uv 3 -1.25
vertex 4 -1 -5 uv -3 0.25
vertex 4 5 -5 uv -3 -1.25
vertex 4 5 5 uv -0.5 -1.25
vertex 4 -1 5 uv -0.5 0.25
vertex -4 -1 -5 uv -3 0.25
vertex -4 5 -5 uv -3 -1.25
vertex -4 5 5 uv -0.5 -1.25
vertex -4 -1 5 uv -0.5 0.25
vertex -4 5 -5 uv 2.5 -3
vertex -4 5 5 uv 2.5 -0.5
vertex -2 5 5 uv 3 -0.5
vertex 2 5 5 uv 4 -0.5
vertex 4 5 5 uv 4.5 -0.5
vertex 4 5 -5 uv 4.5 -3
vertex -4 -1 -5 uv 2.5 -3
vertex -4 -1 5 uv 2.5 -0.5
vertex -2 -1 5 uv 3 -0.5
vertex 2 -1 5 uv 4 -0.5
vertex 4 -1 5 uv 4.5 -0.5
vertex 4 -1 -5 uv 4.5 -3
surface 0.300000012 0.699999988 0
opacity 1
texture BRICK
lightsampling FACET
triangle 1 2 3 2
triangle 1 3 4 0
triangle 5 7 6 4
triangle 5 8 7 5
triangle 5 9 8 6
triangle 5 10 9 7
triangle 12 14 13 8
triangle 12 15 14 9
triangle 12 16 15 10
triangle 12 11 16 11
triangle 17 19 18 12
triangle 17 20 19 13
triangle 21 23 22 14
triangle 21 24 23 0
triangle 25 27 26 16
triangle 25 28 27 0
triangle 29 30 31 18
triangle 29 31 32 0
surface 0.300000012 0.699999988 0
opacity 1
texture STONE
lightsampling FACET
triangle 33 35 34 20
triangle 33 36 35 21
triangle 33 37 36 22
triangle 33 38 37 0
surface 0.300000012 0.699999988 0
opacity 1
texture LAVA
lightsampling FACET
triangle 39 40 41 24
triangle 39 41 42 25
triangle 39 42 43 26
triangle 39 43 44 0
plane 0 0 1 -4 -1 -5 2 0 0 1 root
plane 0 0 -1 -4 -1 5 3 0 0 3
plane -1 0 0 4 -1 -5 4 0 0 15
plane 1 0 0 -4 -1 -5 5 0 0 17
plane 0 -1 0 -4 5 -5 6 0 0 19
plane 0 1 0 -4 -1 -5 0 0 0 23
objectend
clumpbegin
object FORGE
clumpend
modelend
