objectbegin ROOMB 0 5 0 15
vertex -10 0 -10 uv 0 -2.5
vertex -10 10 -10 uv 2.5 -2.5
vertex -10 10 10 uv 2.5 2.5
vertex -10 0 10 uv 0 2.5
vertex 10 0 -10 uv 0 2.5
vertex 10 0 10 uv 0 -2.5
vertex 10 10 10 uv 2.5 -2.5
vertex 10 10 -10 uv 2.5 2.5
vertex -10 0 -10 uv -2.5 2.5
vertex -10 0 10 uv -2.5 -2.5
vertex 10 0 10 uv 2.5 -2.5
vertex 10 0 -10 uv 2.5 2.5
vertex -10 10 -10 uv -2.5 -2.5
vertex 10 10 -10 uv 2.5 -2.5
vertex 10 10 10 uv 2.5 2.5
vertex -10 10 10 uv -2.5 2.5
vertex -10 0 -10 uv -2.5 0
vertex 10 0 -10 uv 2.5 0
vertex -10 10 -10 uv -2.5 2.5
vertex -10 0 10 uv -2.5 0
vertex -10 10 10 uv -2.5 -2.5
vertex 10 0 10 uv 2.5 0
surface 0.200000003 0.800000012 0
opacity 1
color 1 1 1
lightsampling FACET
triangle 1 2 3 2
triangle 1 3 4 0
triangle 5 6 7 4
triangle 5 7 8 0
triangle 9 10 11 6
triangle 9 11 12 0
triangle 13 14 15 8
triangle 13 15 16 0
triangle 17 18 8 10
triangle 17 8 19 0
triangle 20 21 7 12
triangle 20 7 22 0
plane 1 0 0 -10 0 -10 2 0 0 1 root
plane -1 0 0 10 0 -10 3 0 0 3
plane 0 1 0 -10 0 -10 4 0 0 5
plane 0 -1 0 -10 10 -10 5 0 0 7
plane 0 0 1 -10 0 -10 6 0 0 9
plane 0 0 -1 -10 0 10 0 0 0 11
objectend
clumpbegin
object ROOMB
clumpend
modelend
