# room GARDEN, made by vcontent from the level's sources
objectbegin GARDEN 0 5 0 9.84885788
vertex -6 0 -6 uv -1.5 -0
vertex 6 0 -6 uv 1.5 -0
vertex 6 10 -6 uv 1.5 -2.5
vertex -6 10 -6 uv -1.5 -2.5
vertex -3 4 6 uv -0.75 -1
vertex 3 4 6 uv 0.75 -1
vertex 3 7 6 uv 0.75 -1.75
vertex -3 7 6 uv -0.75 -1.75
vertex -6 0 6 uv -1.5 -0
vertex -3 0 6 uv -0.75 -0
vertex -3 4 6 uv -0.75 -1
vertex -3 7 6 uv -0.75 -1.75
vertex -3 10 6 uv -0.75 -2.5
vertex -6 10 6 uv -1.5 -2.5
vertex 3 0 6 uv 0.75 -0
vertex 6 0 6 uv 1.5 -0
vertex 6 10 6 uv 1.5 -2.5
vertex 3 10 6 uv 0.75 -2.5
vertex 3 7 6 uv 0.75 -1.75
vertex 3 4 6 uv 0.75 -1
vertex -3 7 6 uv -0.75 -1.75
vertex 3 7 6 uv 0.75 -1.75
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
surface 0.300000012 0.699999988 0
opacity 0.5
texture BRICK
lightsampling FACET
triangle 5 7 6 4
triangle 5 8 7 5
surface 0.300000012 0.699999988 0
opacity 1
texture BRICK
lightsampling FACET
triangle 9 11 10 6
triangle 9 12 11 7
triangle 9 13 12 8
triangle 9 14 13 9
triangle 16 18 17 10
triangle 16 19 18 11
triangle 16 20 19 12
triangle 16 15 20 13
triangle 21 23 22 14
triangle 21 24 23 0
triangle 25 27 26 16
triangle 25 28 27 0
triangle 29 30 31 18
triangle 29 31 32 0
surface 0.300000012 0.699999988 0
opacity 1
texture ROOF
lightsampling FACET
triangle 33 35 34 20
triangle 33 36 35 21
triangle 33 37 36 22
triangle 33 38 37 0
surface 0.300000012 0.699999988 0
opacity 1
texture GRASS
lightsampling FACET
triangle 39 40 41 24
triangle 39 41 42 25
triangle 39 42 43 26
triangle 39 43 44 0
plane 0 0 1 -6 0 -6 2 0 0 1 root
plane 0 0 -1 -3 4 6 3 0 0 3
plane -1 0 0 6 0 -6 4 0 0 15
plane 1 0 0 -6 0 -6 5 0 0 17
plane 0 -1 0 -6 10 -6 6 0 0 19
plane 0 1 0 -6 0 -6 0 0 0 23
objectend
clumpbegin
object GARDEN
clumpend
modelend
