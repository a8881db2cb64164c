# room LOFT, made by vcontent from the level's sources
objectbegin LOFT 0 3 0 9
vertex -6 0 -6 uv 4.5 -6
vertex 6 0 -6 uv 7.5 -6
vertex 6 6 -6 uv 7.5 -7.5
vertex -6 6 -6 uv 4.5 -7.5
vertex -6 0 6 uv 4.5 -6
vertex 6 0 6 uv 7.5 -6
vertex 6 6 6 uv 7.5 -7.5
vertex -6 6 6 uv 4.5 -7.5
vertex 6 0 -6 uv -1.5 -6
vertex 6 6 -6 uv -1.5 -7.5
vertex 6 6 6 uv 1.5 -7.5
vertex 6 0 6 uv 1.5 -6
vertex 6 0 2 uv 0.5 -6
vertex 6 0 -2 uv -0.5 -6
vertex -6 0 -6 uv -1.5 -6
vertex -6 6 -6 uv -1.5 -7.5
vertex -6 6 6 uv 1.5 -7.5
vertex -6 0 6 uv 1.5 -6
vertex -6 0 2 uv 0.5 -6
vertex -6 0 -2 uv -0.5 -6
vertex -6 6 -6 uv 4.5 -1.5
vertex -6 6 6 uv 4.5 1.5
vertex 6 6 6 uv 7.5 1.5
vertex 6 6 -6 uv 7.5 -1.5
vertex -6 0 -6 uv 4.5 -1.5
vertex -6 0 -2 uv 4.5 -0.5
vertex -2 0 -2 uv 5.5 -0.5
vertex 2 0 -2 uv 6.5 -0.5
vertex 6 0 -2 uv 7.5 -0.5
vertex 6 0 -6 uv 7.5 -1.5
vertex -6 0 2 uv 4.5 0.5
vertex -6 0 6 uv 4.5 1.5
vertex 6 0 6 uv 7.5 1.5
vertex 6 0 2 uv 7.5 0.5
vertex 2 0 2 uv 6.5 0.5
vertex -2 0 2 uv 5.5 0.5
vertex -6 0 -2 uv 4.5 -0.5
vertex -6 0 2 uv 4.5 0.5
vertex -2 0 2 uv 5.5 0.5
vertex -2 0 -2 uv 5.5 -0.5
vertex 2 0 -2 uv 6.5 -0.5
vertex 2 0 2 uv 6.5 0.5
vertex 6 0 2 uv 7.5 0.5
vertex 6 0 -2 uv 7.5 -0.5
surface 0.300000012 0.699999988 0
opacity 1
texture PANEL
lightsampling FACET
triangle 1 2 3 2
triangle 1 3 4 0
triangle 5 7 6 4
triangle 5 8 7 0
triangle 10 12 11 6
triangle 10 13 12 7
triangle 10 14 13 8
triangle 10 9 14 0
triangle 16 17 18 10
triangle 16 18 19 11
triangle 16 19 20 12
triangle 16 20 15 0
surface 0.300000012 0.699999988 0
opacity 1
texture ROOF
lightsampling FACET
triangle 21 23 22 14
triangle 21 24 23 0
surface 0.300000012 0.699999988 0
opacity 1
texture PLATE
lightsampling FACET
triangle 25 26 27 16
triangle 25 27 28 17
triangle 25 28 29 18
triangle 25 29 30 19
triangle 32 33 34 20
triangle 32 34 35 21
triangle 32 35 36 22
triangle 32 36 31 23
triangle 37 38 39 24
triangle 37 39 40 25
triangle 41 42 43 26
triangle 41 43 44 0
plane 0 0 1 -6 0 -6 2 0 0 1 root
plane 0 0 -1 -6 0 6 3 0 0 3
plane -1 0 0 6 6 -6 4 0 0 5
plane 1 0 -0 -6 6 -6 5 0 0 9
plane 0 -1 0 -6 6 -6 6 0 0 13
plane 0 1 0 -6 0 -6 0 0 0 15
objectend
clumpbegin
object LOFT
clumpend
modelend
