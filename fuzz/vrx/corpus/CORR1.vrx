# room CORR1, made by vcontent from the level's sources
objectbegin CORR1 0 2 0 6.63324976
vertex -6 0 -2 uv 2 -0
vertex -2 0 -2 uv 3 -0
vertex -2 3 -2 uv 3 -0.75
vertex -2 4 -2 uv 3 -1
vertex -6 4 -2 uv 2 -1
vertex 2 0 -2 uv 4 -0
vertex 6 0 -2 uv 5 -0
vertex 6 4 -2 uv 5 -1
vertex 2 4 -2 uv 4 -1
vertex 2 3 -2 uv 4 -0.75
vertex -2 3 -2 uv 3 -0.75
vertex 2 3 -2 uv 4 -0.75
vertex 2 4 -2 uv 4 -1
vertex -2 4 -2 uv 3 -1
vertex -6 0 2 uv 2 -0
vertex 6 0 2 uv 5 -0
vertex 6 4 2 uv 5 -1
vertex -6 4 2 uv 2 -1
vertex -6 4 -2 uv 2 -0.5
vertex -6 4 2 uv 2 0.5
vertex 6 4 2 uv 5 0.5
vertex 6 4 -2 uv 5 -0.5
vertex 2 4 -2 uv 4 -0.5
vertex -2 4 -2 uv 3 -0.5
vertex -6 0 -2 uv 2 -0.5
vertex -6 0 2 uv 2 0.5
vertex 6 0 2 uv 5 0.5
vertex 6 0 -2 uv 5 -0.5
vertex 2 0 -2 uv 4 -0.5
vertex -2 0 -2 uv 3 -0.5
surface 0.300000012 0.699999988 0
opacity 1
texture STONE
lightsampling FACET
triangle 1 2 3 2
triangle 1 3 4 3
triangle 1 4 5 4
triangle 7 8 9 5
triangle 7 9 10 6
triangle 7 10 6 7
triangle 11 12 13 8
triangle 11 13 14 0
triangle 15 17 16 10
triangle 15 18 17 0
triangle 20 22 21 12
triangle 20 23 22 13
triangle 20 24 23 14
triangle 20 19 24 0
triangle 26 27 28 16
triangle 26 28 29 17
triangle 26 29 30 18
triangle 26 30 25 0
plane 0 0 1 -6 0 -2 2 0 0 1 root
plane 0 0 -1 -6 0 2 3 0 0 9
plane 0 -1 0 -6 4 2 4 0 0 11
plane -0 1 0 -6 0 2 0 0 0 15
objectend
clumpbegin
object CORR1
clumpend
modelend
