# room GARDEN, made by vcontent from the level's sources
objectbegin GARDEN 0 5 0 9.84885788
vertex -6 0 -6 uv -1.5 -0
vertex 6 0 -6 uv 1.5 -0
vertex 6 10 -6 uv 1.5 -2.5
vertex -6 10 -6 uv -1.5 -2.5
vertex -6 0 6 uv -1.5 -0
vertex -3 0 6 uv -0.75 -0
vertex -3 5 6 uv -0.75 -1.25
vertex -3 10 6 uv -0.75 -2.5
vertex -6 10 6 uv -1.5 -2.5
vertex 3 0 6 uv 0.75 -0
vertex 6 0 6 uv 1.5 -0
vertex 6 10 6 uv 1.5 -2.5
vertex 3 10 6 uv 0.75 -2.5
vertex 3 5 6 uv 0.75 -1.25
vertex -3 5 6 uv -0.75 -1.25
vertex 3 5 6 uv 0.75 -1.25
vertex 3 10 6 uv 0.75 -2.5
vertex -3 10 6 uv -0.75 -2.5
vertex 6 0 -6 uv -5 -0
vertex 6 10 -6 uv -5 -2.5
vertex 6 10 6 uv -2 -2.5
vertex 6 0 6 uv -2 -0
vertex -6 0 -6 uv -5 -0
vertex -6 10 -6 uv -5 -2.5
vertex -6 10 6 uv -2 -2.5
vertex -6 0 6 uv -2 -0
vertex -6 10 -6 uv -1.5 -5
vertex -6 10 6 uv -1.5 -2
vertex -3 10 6 uv -0.75 -2
vertex 3 10 6 uv 0.75 -2
vertex 6 10 6 uv 1.5 -2
vertex 6 10 -6 uv 1.5 -5
vertex -6 0 -6 uv -1.5 -5
vertex -6 0 6 uv -1.5 -2
vertex -3 0 6 uv -0.75 -2
vertex 3 0 6 uv 0.75 -2
vertex 6 0 6 uv 1.5 -2
vertex 6 0 -6 uv 1.5 -5
surface 0.300000012 0.699999988 0
opacity 1
texture BRICK
lightsampling FACET
triangle 1 2 3 2
triangle 1 3 4 0
triangle 5 7 6 4
triangle 5 8 7 5
triangle 5 9 8 6
triangle 11 13 12 7
triangle 11 14 13 8
triangle 11 10 14 9
triangle 15 17 16 10
triangle 15 18 17 0
triangle 19 21 20 12
triangle 19 22 21 0
triangle 23 24 25 14
triangle 23 25 26 0
surface 0.300000012 0.699999988 0
opacity 1
texture ROOF
lightsampling FACET
triangle 27 29 28 16
triangle 27 30 29 17
triangle 27 31 30 18
triangle 27 32 31 0
surface 0.300000012 0.699999988 0
opacity 1
texture GRASS
lightsampling FACET
triangle 33 34 35 20
triangle 33 35 36 21
triangle 33 36 37 22
triangle 33 37 38 0
plane 0 0 1 -6 0 -6 2 0 0 1 root
plane 0 0 -1 -6 0 6 3 0 0 3
plane -1 0 0 6 0 -6 4 0 0 11
plane 1 0 0 -6 0 -6 5 0 0 13
plane 0 -1 0 -6 10 -6 6 0 0 15
plane 0 1 0 -6 0 -6 0 0 0 19
objectend
clumpbegin
object GARDEN
clumpend
modelend
